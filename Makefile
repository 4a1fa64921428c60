# make run: build and start the engine; make test: build and pass every test.
RELEASE := build/release
SANITIZE := build/sanitize
PLAY := play

.PHONY: all run test bench wac perft-full release sanitize deps clean tablebases

all: release

# Debian packages the build and the tests need: compilers and GoogleTest, and the real xboard
# interface with an opponent and the UCI adapter for the whole-game tests, and the Gaviota tablebases
# with their probing library that the tablebase tests compare against.
PACKAGES := cmake ninja-build g++ libgtest-dev xboard fairymax polyglot xvfb xauth gaviotatb libgaviotatb-dev

# Installs whatever of them is missing (a fresh machine).
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
	    | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then apt-get update && DEBIAN_FRONTEND=noninteractive \
	  apt-get install -y --no-install-recommends $$missing; fi

$(RELEASE)/build.ninja: | deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

$(SANITIZE)/build.ninja: | deps
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVO_SANITIZE=ON

release: $(RELEASE)/build.ninja
	cmake --build $(RELEASE)

sanitize: $(SANITIZE)/build.ninja
	cmake --build $(SANITIZE) --target unit_tests kelvo kelvo-book

# The default opening book, built from its PGN source by the engine's own book builder. Every line is
# written twice: the engine leaves its book where fewer than two lines go on.
$(PLAY)/book.bk: book/openings.pgn release
	@mkdir -p $(PLAY)
	$(RELEASE)/kelvo-book --copies 2 -o $@ book/openings.pgn

run: release $(PLAY)/book.bk
	@cd $(PLAY) && ../$(RELEASE)/kelvo

# Every tablebase file (about 210 MB, a few minutes) into the folder where make run starts the engine.
tablebases: release
	@mkdir -p $(PLAY)
	$(RELEASE)/kelvo-tbgen --dir $(PLAY)

test: release sanitize
	ctest --test-dir $(RELEASE) --output-on-failure
	ctest --test-dir $(SANITIZE) --output-on-failure -R '^unit_tests$$'

bench: release $(PLAY)/book.bk
	$(RELEASE)/bench

# The Win at Chess suite at one second a position, through "epdtest" in a fresh folder.
wac: release
	@folder=$$(mktemp -d) && cd $$folder && \
	  echo "epdtest $(CURDIR)/../shared/data/wac.epd 1" | $(CURDIR)/$(RELEASE)/kelvo | grep --line-buffered -v '^info'; \
	  rm -rf $$folder

perft-full: release
	KELVO_PERFT_FULL=1 $(RELEASE)/perft_suite

clean:
	rm -rf build

# ---- Windows: the programs cross-compiled with MinGW-w64, tested under Wine, and packed in zips. ----
# build/windows holds the 64-bit build, build/windows-i686 the 32-bit one (built, not tested: Debian's
# 32-bit Wine would need the i386 architecture added to the machine's package system).
WINDOWS := build/windows
WINDOWS32 := build/windows-i686
WINDOWS_VERSION := $(shell sed -n 's/.*"id name Kelvo \([0-9.]*\)".*/\1/p' src/control/uci.cpp)
WINDOWS_ZIP := build/kelvo-$(WINDOWS_VERSION)-windows-x86-64.zip
WINDOWS32_ZIP := build/kelvo-$(WINDOWS_VERSION)-windows-i686.zip
WINDOWS_PROGRAMS := kelvo kelvo-book kelvo-tbgen
# Wine in a prefix of the build's own, made once; quiet, and without the .NET and browser add-ons.
WINE := env WINEPREFIX=$(CURDIR)/$(WINDOWS)/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64
WINESERVER := env WINEPREFIX=$(CURDIR)/$(WINDOWS)/wine /usr/lib/wine/wineserver
PACKAGES += g++-mingw-w64-x86-64-posix wine64 zip unzip

.PHONY: windows windows32 windows-zip windows32-zip windows-test

$(WINDOWS)/build.ninja: | deps
	cmake -S . -B $(WINDOWS) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-x86_64.cmake

# The 32-bit compiler is installed when it is first asked for: no test needs it.
$(WINDOWS32)/build.ninja: | deps
	$(MAKE) deps PACKAGES=g++-mingw-w64-i686-posix
	cmake -S . -B $(WINDOWS32) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-i686.cmake

windows: $(WINDOWS)/build.ninja
	cmake --build $(WINDOWS) --target $(WINDOWS_PROGRAMS)

windows32: $(WINDOWS32)/build.ninja
	cmake --build $(WINDOWS32) --target $(WINDOWS_PROGRAMS)

$(WINDOWS)/wine/system.reg: | deps
	$(WINE) wineboot --init

# The default book, made by the Windows book builder itself.
$(WINDOWS)/book.bk: book/openings.pgn windows $(WINDOWS)/wine/system.reg
	$(WINE) $(WINDOWS)/kelvo-book.exe --copies 2 -o $@ book/openings.pgn

# A zip: its name, the build folder, the name of the architecture. The readme gets Windows line ends.
define pack-windows
	rm -f $(1)
	sed -e 's/@VERSION@/$(WINDOWS_VERSION)/' -e 's/@ARCH@/$(3)/' -e 's/$$/\r/' dist/windows/README.txt \
	  > $(2)/README.txt
	cd $(2) && zip -q -X $(CURDIR)/$(1) $(WINDOWS_PROGRAMS:=.exe) README.txt
	zip -q -X -j $(1) $(WINDOWS)/book.bk
	unzip -l $(1)
endef

windows-zip: windows $(WINDOWS)/book.bk
	$(call pack-windows,$(WINDOWS_ZIP),$(WINDOWS),x86-64)

windows32-zip: windows32 $(WINDOWS)/book.bk
	$(call pack-windows,$(WINDOWS32_ZIP),$(WINDOWS32),i686)

# The unit tests, the perft suite, transcripts and a match under Wine, then the zip's listing; the
# Windows book builder writes the same book as the Linux one.
windows-test: windows $(WINDOWS)/wine/system.reg $(PLAY)/book.bk
	cmake --build $(WINDOWS) --target unit_tests perft_suite
	@# Wine's server with its services kept up from one program to the next (and a minute after the
	@# last, unless one is up already): a program then starts in seconds on a busy machine, not ten.
	$(WINESERVER) -p60 2>/dev/null || true
	ctest --test-dir $(WINDOWS) --output-on-failure
	$(WINESERVER) -k 2>/dev/null || true
	$(MAKE) windows-zip
	cmp $(WINDOWS)/book.bk $(PLAY)/book.bk
	test "$$(unzip -Z1 $(WINDOWS_ZIP) | LC_ALL=C sort | tr '\n' ' ')" = \
	  "README.txt book.bk kelvo-book.exe kelvo-tbgen.exe kelvo.exe "

test: windows-test
