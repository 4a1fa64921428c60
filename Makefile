# make run: build and start the engine; make test: build and pass every test.
# A build needs a C++20 compiler and CMake, nothing more; it uses Ninja where it is found, else make.
# make EXE=path builds the release engine and copies it there; CXX=... picks the compiler.
SANITIZE := build/sanitize
PLAY := play
# The release folder; a compiler that CXX names gets a folder of its own.
ifneq ($(filter command line environment,$(origin CXX)),)
RELEASE := build/release-$(notdir $(lastword $(CXX)))
COMPILER := $(CXX)
else
RELEASE := build/release
COMPILER :=
endif
GENERATOR := $(if $(shell command -v ninja 2> /dev/null),Ninja,Unix Makefiles)
CONFIGURE = $(if $(COMPILER),CXX='$(COMPILER)') cmake -S . -G '$(GENERATOR)'

.PHONY: all run test bench wac perft-full release release-tests sanitize sanitize-test tools deps clean tablebases

all: release

# The compiler and CMake, or one line for each missing, with its package (cmake/build-tools.sh).
tools:
	@sh cmake/build-tools.sh '$(COMPILER)'

# The packages of the tests' tools (tests/groups.sh), installed by make test on Debian as root only.
TEST_PACKAGES = $(shell bash tests/groups.sh packages)
PACKAGES = $(TEST_PACKAGES)
DEBIAN_ROOT := [ -f /etc/debian_version ] && command -v apt-get > /dev/null && [ "$$(id -u)" = 0 ]

# Installs whatever of PACKAGES is missing, on Debian as root; elsewhere it does nothing.
deps:
	@if $(DEBIAN_ROOT); then \
	  missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
	    | grep -q 'install ok installed' || echo $$p; done); \
	  if [ -n "$$missing" ]; then apt-get update && DEBIAN_FRONTEND=noninteractive \
	    apt-get install -y --no-install-recommends $$missing; fi; fi

# The release build is profile-guided with GCC: it builds an instrumented bench in build/release/train,
# runs its short workload (perft, evaluation and search positions) and compiles with the profile it
# recorded, training again whenever a source changes. Another compiler builds without a profile. A
# changed Makefile reconfigures the folder.
$(RELEASE)/configured: Makefile | tools
	$(CONFIGURE) -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKELVO_PGO=USE
	@touch $@

$(SANITIZE)/CMakeCache.txt: | tools
	cmake -S . -G '$(GENERATOR)' -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DKELVO_SANITIZE=ON

release: $(RELEASE)/configured
	+cmake --build $(RELEASE) --target kelvo kelvo-book kelvo-tbgen bench
	$(if $(EXE),cp $(RELEASE)/kelvo $(EXE))

# Every program and test of the release folder, configured again to find test libraries installed since.
release-tests: release
	cmake $(RELEASE) > /dev/null
	+cmake --build $(RELEASE)

sanitize: $(SANITIZE)/CMakeCache.txt
	+cmake --build $(SANITIZE) --target unit_tests kelvo kelvo-book

sanitize-test: sanitize
	ctest --test-dir $(SANITIZE) --output-on-failure --no-tests=error -L '^unit$$'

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

# Each group of tests whose tools are here (on Debian as root, their packages installed first); at the
# end the groups skipped, with the packages that would run them. With CI=true a skipped group fails.
test: tools
	@$(MAKE) --no-print-directory deps
	+@MAKE='$(MAKE)' bash tests/groups.sh $(RELEASE)

bench: release $(PLAY)/book.bk
	$(RELEASE)/bench

# The Win at Chess suite at one second a position, through "epdtest" in a fresh folder.
wac: release
	@folder=$$(mktemp -d) && cd $$folder && \
	  echo "epdtest $(CURDIR)/tests/data/wac.epd 1" | $(CURDIR)/$(RELEASE)/kelvo | grep --line-buffered -v '^info'; \
	  rm -rf $$folder

perft-full: release
	+cmake --build $(RELEASE) --target perft_suite
	KELVO_PERFT_FULL=1 $(RELEASE)/perft_suite

clean:
	rm -rf build

# ---- Installing: make install, install-tablebases, uninstall, deb ------------------------------------
# The engine reads its files from its working folder, so the installation gives it one: the data folder,
# with the default configuration and book, where the xboard plugin files start it. The version is the
# one the engine gives for its name ("id name Kelvo 4.13.1").
PREFIX ?= /usr/local
DESTDIR ?=
BINDIR = $(PREFIX)/games
DATADIR = $(PREFIX)/share/games/kelvo
PLUGINDIR = $(PREFIX)/share/games/plugins
MAN6DIR = $(PREFIX)/share/man/man6
VERSION := $(shell sed -n 's/.*EngineName = "Kelvo \([0-9.]*\)".*/\1/p' src/control/engine.h)
PROGRAMS := kelvo kelvo-book kelvo-tbgen
TABLEBASE_FILES = *.ftw *.ftb *.bbw *.bbb
# Signatures for make install-tablebases (empty: every table).
TABLEBASES ?=
# The data folder's files as the engine and its book builder make them.
DATA := $(RELEASE)/data

.PHONY: install install-tablebases uninstall deb

# The engine writes its default configuration when it starts in a folder without one.
$(DATA)/kelvo.cfg: release
	@rm -rf $(DATA)/cfg && mkdir -p $(DATA)/cfg
	cd $(DATA)/cfg && echo quit | $(abspath $(RELEASE))/kelvo > /dev/null
	mv $(DATA)/cfg/kelvo.cfg $@ && rmdir $(DATA)/cfg

$(DATA)/book.bk: book/openings.pgn release
	@mkdir -p $(DATA)
	$(RELEASE)/kelvo-book --copies 2 -o $@ book/openings.pgn > /dev/null

install: release $(DATA)/kelvo.cfg $(DATA)/book.bk
	install -d $(DESTDIR)$(BINDIR) $(DESTDIR)$(DATADIR) $(DESTDIR)$(MAN6DIR) \
	  $(DESTDIR)$(PLUGINDIR)/xboard $(DESTDIR)$(PLUGINDIR)/uci
	install -m 755 $(addprefix $(RELEASE)/,$(PROGRAMS)) $(DESTDIR)$(BINDIR)
	install -m 644 $(DATA)/kelvo.cfg $(DATA)/book.bk $(DESTDIR)$(DATADIR)
	for page in $(PROGRAMS); do \
	  sed -e 's|@VERSION@|$(VERSION)|g' -e 's|@BINDIR@|$(BINDIR)|g' -e 's|@DATADIR@|$(DATADIR)|g' \
	      -e 's|@PLUGINDIR@|$(PLUGINDIR)|g' man/$$page.6 | gzip -9n > $(DESTDIR)$(MAN6DIR)/$$page.6.gz; \
	  chmod 644 $(DESTDIR)$(MAN6DIR)/$$page.6.gz; done
	for protocol in xboard uci; do \
	  printf 'plugin spec 0.0\ncd %s;%s\nchess\n' $(DATADIR) $(BINDIR)/kelvo > $(DESTDIR)$(PLUGINDIR)/$$protocol/kelvo.eng; \
	  chmod 644 $(DESTDIR)$(PLUGINDIR)/$$protocol/kelvo.eng; done

# Every tablebase file (or those of TABLEBASES) into the installed data folder.
install-tablebases: release
	$(RELEASE)/kelvo-tbgen --dir $(DESTDIR)$(DATADIR) $(TABLEBASES)

# The files, then the folders that nothing else is left in.
uninstall:
	rm -f $(addprefix $(DESTDIR)$(BINDIR)/,$(PROGRAMS)) $(addprefix $(DESTDIR)$(MAN6DIR)/,$(addsuffix .6.gz,$(PROGRAMS)))
	rm -f $(DESTDIR)$(PLUGINDIR)/xboard/kelvo.eng $(DESTDIR)$(PLUGINDIR)/uci/kelvo.eng
	rm -f $(DESTDIR)$(DATADIR)/kelvo.cfg $(DESTDIR)$(DATADIR)/book.bk $(addprefix $(DESTDIR)$(DATADIR)/,$(TABLEBASE_FILES))
	rmdir $(DESTDIR)$(DATADIR) $(DESTDIR)$(PLUGINDIR)/xboard $(DESTDIR)$(PLUGINDIR)/uci $(DESTDIR)$(PLUGINDIR) \
	  $(DESTDIR)$(PREFIX)/share/games $(DESTDIR)$(MAN6DIR) 2>/dev/null || true

# The Debian package: the files of make install under /usr, stripped, with the package's own documents.
# It is a native package (no Debian revision), so its changelog is changelog.gz. dpkg-shlibdeps finds
# the runtime libraries; it wants a debian/control in the folder it runs in, and an empty one serves.
DEB_ARCH = $(shell dpkg --print-architecture 2>/dev/null)
DEB_OUT ?= .
DEB_ROOT ?= $(RELEASE)/deb-root
DEB = $(DEB_OUT)/kelvo_$(VERSION)_$(DEB_ARCH).deb

deb: release
	rm -rf $(DEB_ROOT) $(DEB_ROOT)-shlibdeps
	$(MAKE) --no-print-directory install PREFIX=/usr DESTDIR=$(abspath $(DEB_ROOT))
	strip --remove-section=.comment --remove-section=.note $(addprefix $(DEB_ROOT)/usr/games/,$(PROGRAMS))
	install -d $(DEB_ROOT)/DEBIAN $(DEB_ROOT)/usr/share/doc/kelvo $(DEB_ROOT)/usr/share/lintian/overrides
	install -m 644 packaging/copyright $(DEB_ROOT)/usr/share/doc/kelvo/copyright
	gzip -9n < packaging/changelog > $(DEB_ROOT)/usr/share/doc/kelvo/changelog.gz
	install -m 644 packaging/lintian-overrides $(DEB_ROOT)/usr/share/lintian/overrides/kelvo
	install -m 755 packaging/postinst packaging/prerm $(DEB_ROOT)/DEBIAN
	cd $(DEB_ROOT) && find usr -type f | sort | xargs md5sum > DEBIAN/md5sums
	mkdir -p $(DEB_ROOT)-shlibdeps/debian && touch $(DEB_ROOT)-shlibdeps/debian/control
	depends=$$(cd $(DEB_ROOT)-shlibdeps && dpkg-shlibdeps -O $(addprefix $(abspath $(DEB_ROOT))/usr/games/,$(PROGRAMS)) \
	  | sed -n 's/^shlibs:Depends=//p'); \
	sed -e 's|@VERSION@|$(VERSION)|' -e 's|@ARCH@|$(DEB_ARCH)|' -e "s|@DEPENDS@|$$depends|" \
	    -e "s|@SIZE@|$$(du -sk --exclude=DEBIAN $(DEB_ROOT) | cut -f1)|" packaging/control > $(DEB_ROOT)/DEBIAN/control
	@mkdir -p $(DEB_OUT)
	dpkg-deb --root-owner-group --build $(DEB_ROOT) $(DEB)

# Lays out every source file by .clang-format (Debian's clang-format package).
.PHONY: format
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fuzzing: one libFuzzer target per place where outside bytes enter (tests/fuzz), built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer. "make fuzz" runs each for FUZZ_SECONDS and prints its
# executions; "make test" runs each for a few seconds so that the harnesses keep working.
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS := 3
FUZZ_TARGETS := commands fen epd book tablebase config pgn

.PHONY: fuzz fuzz-build fuzz-smoke

$(FUZZ)/CMakeCache.txt: | tools
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_FUZZ=ON -DKELVO_TESTS=OFF

fuzz-build: $(FUZZ)/CMakeCache.txt
	+cmake --build $(FUZZ) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	bash tests/fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-smoke: fuzz-build
	bash tests/fuzz/run.sh $(FUZZ) $(FUZZ_SMOKE_SECONDS) $(FUZZ_TARGETS)

# ---- Windows: the programs cross-compiled with MinGW-w64, tested under Wine, and packed in zips. ----
# build/windows holds the 64-bit build, build/windows-i686 the 32-bit one (built, not tested: Debian's
# 32-bit Wine would need the i386 architecture added to the machine's package system).
WINDOWS := build/windows
WINDOWS32 := build/windows-i686
WINDOWS_ZIP := build/kelvo-$(VERSION)-windows-x86-64.zip
WINDOWS32_ZIP := build/kelvo-$(VERSION)-windows-i686.zip
WINDOWS_PROGRAMS := kelvo kelvo-book kelvo-tbgen
# Wine in a prefix of the build's own, made once; quiet, and without the .NET and browser add-ons.
WINE := env WINEPREFIX=$(CURDIR)/$(WINDOWS)/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64
WINESERVER := env WINEPREFIX=$(CURDIR)/$(WINDOWS)/wine /usr/lib/wine/wineserver

.PHONY: windows windows32 windows-zip windows32-zip windows-test

$(WINDOWS)/CMakeCache.txt: | tools
	cmake -S . -B $(WINDOWS) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-x86_64.cmake

# The 32-bit compiler is installed when it is first asked for: no test needs it.
$(WINDOWS32)/CMakeCache.txt: | tools
	$(MAKE) deps PACKAGES=g++-mingw-w64-i686-posix
	cmake -S . -B $(WINDOWS32) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-i686.cmake

windows: $(WINDOWS)/CMakeCache.txt
	+cmake --build $(WINDOWS) --target $(WINDOWS_PROGRAMS)

windows32: $(WINDOWS32)/CMakeCache.txt
	+cmake --build $(WINDOWS32) --target $(WINDOWS_PROGRAMS)

$(WINDOWS)/wine/system.reg:
	$(WINE) wineboot --init

# The default book, made by the Windows book builder itself.
$(WINDOWS)/book.bk: book/openings.pgn windows $(WINDOWS)/wine/system.reg
	$(WINE) $(WINDOWS)/kelvo-book.exe --copies 2 -o $@ book/openings.pgn

# A zip: its name, the build folder, the name of the architecture. The readme gets Windows line ends.
define pack-windows
	rm -f $(1)
	sed -e 's/@VERSION@/$(VERSION)/' -e 's/@ARCH@/$(3)/' -e 's/$$/\r/' dist/windows/README.txt \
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
	+cmake --build $(WINDOWS) --target unit_tests perft_suite bench
	@# Wine's server with its services kept up from one program to the next (and a minute after the
	@# last, unless one is up already): a program then starts in seconds on a busy machine, not ten.
	$(WINESERVER) -p60 2>/dev/null || true
	ctest --test-dir $(WINDOWS) --output-on-failure
	$(WINESERVER) -k 2>/dev/null || true
	$(MAKE) windows-zip
	cmp $(WINDOWS)/book.bk $(PLAY)/book.bk
	test "$$(unzip -Z1 $(WINDOWS_ZIP) | LC_ALL=C sort | tr '\n' ' ')" = \
	  "README.txt book.bk kelvo-book.exe kelvo-tbgen.exe kelvo.exe "

# ---- Other systems: clang with LLVM's C++ library (macOS's), and 64-bit ARM Linux under QEMU. --------
# Each builds GoogleTest from its sources (the packaged library is built for GCC's C++ library and for
# x86-64) and runs the unit tests and the bench signature, the ARM build the perft suite too. The
# libc++ build takes any warning for an error.
LIBCXX := build/libcxx
AARCH64 := build/aarch64
GTEST_SOURCE := /usr/src/googletest/googletest

.PHONY: libcxx-test aarch64-test

$(LIBCXX)/CMakeCache.txt: | tools
	CXX=clang++ cmake -S . -B $(LIBCXX) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS='-stdlib=libc++ -Werror' -DKELVO_GTEST_SOURCE=$(GTEST_SOURCE)

libcxx-test: $(LIBCXX)/CMakeCache.txt
	+cmake --build $(LIBCXX) --target kelvo kelvo-book bench unit_tests
	ctest --test-dir $(LIBCXX) --output-on-failure --no-tests=error -L '^(unit|signature)$$'

$(AARCH64)/CMakeCache.txt: | tools
	cmake -S . -B $(AARCH64) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake

aarch64-test: $(AARCH64)/CMakeCache.txt
	+cmake --build $(AARCH64) --target kelvo kelvo-book kelvo-tbgen bench unit_tests perft_suite
	ctest --test-dir $(AARCH64) --output-on-failure --no-tests=error -L '^(unit|perft|signature)$$'

# The soak: many whole games under the real xboard interface, its board drawn on a virtual screen,
# against the engines of Debian's packages, in both protocols, at short time controls (increment, moves
# per period, sudden death). One summary with the time losses and the interface's cost per move; it
# fails on any fault of the engine. SOAK_GAMES sets the number of games, SOAK_JOBS the matches at once.
SOAK_GAMES ?= 100
SOAK_JOBS ?= 2
SOAK_PACKAGES := phalanx sjeng gnuchess python3

.PHONY: soak
soak: release
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(SOAK_PACKAGES)"
	python3 tests/gui/games.py soak --engine $(RELEASE)/kelvo --games $(SOAK_GAMES) --jobs $(SOAK_JOBS)
