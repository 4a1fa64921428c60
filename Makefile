# The targets users type, each a preset of CMakePresets.json, ctest, or a script. "make" builds the
# developer preset; "make EXE=PATH" (OpenBench) the release, copied to PATH.
# Variables: CXX (a compiler of its own, with folders of its own), PREFIX and DESTDIR (install),
# TABLEBASES (install-tablebases), FUZZ_SECONDS, SOAK_GAMES, SOAK_JOBS.
ifneq ($(filter command line environment,$(origin CXX)),)
export CXX
export KELVO_VARIANT := -$(notdir $(lastword $(CXX)))
endif
ifneq ($(shell command -v ninja 2> /dev/null),)
export CMAKE_GENERATOR ?= Ninja
endif
export CMAKE_BUILD_PARALLEL_LEVEL ?= $(shell nproc 2> /dev/null || echo 2)
RELEASE ?= build/release$(KELVO_VARIANT)
TRAIN := build/train$(KELVO_VARIANT)
PLAY := play
# Configure, build: a preset's build folder up to date.
preset = cmake --preset $(1) > /dev/null && cmake --build --preset $(1)

.PHONY: all dev release run test check bench wac perft-full tools deps clean tablebases install \
        install-tablebases uninstall deb windows web web-bench peers fuzz soak format

all: $(if $(EXE),release,dev)

# The compiler and CMake, or one line for each missing, with its package (cmake/build-tools.sh).
tools:
	@sh cmake/build-tools.sh '$(if $(KELVO_VARIANT),$(CXX))'

# The packages of the tests' tools (tests/groups.sh), installed on Debian as root only.
deps:
	@bash tests/groups.sh install-packages $(PACKAGES)

dev: tools
	$(call preset,dev)

# The release is profile-guided with GCC: the training build's test runs the bench's short workload
# whenever a source has changed, then the release compiles with the profile it recorded.
$(TRAIN)/profile/trained: $(wildcard src/*/* programs/bench/*) CMakeLists.txt | tools
	$(call preset,train) && ctest --preset train > /dev/null

release: $(TRAIN)/profile/trained
	$(call preset,release)
	$(if $(EXE),cp $(RELEASE)/kelvo $(EXE))

$(PLAY)/book.bk: release
	@mkdir -p $(PLAY) && cp $(RELEASE)/book.bk $@

run: release $(PLAY)/book.bk
	@cd $(PLAY) && ../$(RELEASE)/kelvo

# Every group of tests whose tools are here (their packages installed first on Debian as root), a few
# at once, each building its preset when it first needs it; at the end the groups skipped, with the
# packages that would run them. CI=true fails a skipped group.
test: tools deps
	@bash tests/groups.sh run

# The loop while editing: the developer build's unit tests (each alone) and perft suite, the library
# transcripts on its engine, then the page's type check, lint and unit tests where npm is.
check: dev
	ctest --preset dev --parallel $(CMAKE_BUILD_PARALLEL_LEVEL) -L '^(unit|perft|library)$$' -E '^unit_tests_shuffled$$'
	@if command -v npm > /dev/null; then cd web && { [ -d node_modules ] || npm ci --no-audit --no-fund \
	  --loglevel=error; } && npm run --silent check && npm run --silent test; \
	  else echo "skipped: the page's check and unit tests (no npm)"; fi

bench: release $(PLAY)/book.bk
	$(RELEASE)/bench

# Kelvo's nodes per second against the peers Debian packages, on the same positions for the same time.
peers: release
	python3 programs/bench/peers.py $(RELEASE)/kelvo

# The Win at Chess suite at one second a position, through "epdtest" in a fresh folder.
wac: release
	@folder=$$(mktemp -d) && cd $$folder && echo "epdtest $(CURDIR)/tests/data/wac.epd 1" \
	  | $(CURDIR)/$(RELEASE)/kelvo | grep --line-buffered -v '^info'; rm -rf $$folder

perft-full: dev
	KELVO_PERFT_FULL=1 build/dev/perft_suite

# Every tablebase file (about 210 MB, a few minutes) into the folder where make run starts the engine.
tablebases: release
	$(RELEASE)/kelvo-tbgen --dir $(PLAY)

# Installing and packages (packaging/package.sh): the programs, manual pages, xboard plugin files and
# the data folder with the default configuration and book.
PREFIX ?= /usr/local
package = bash packaging/package.sh $(1) $(RELEASE) $(PREFIX) '$(DESTDIR)'

install: release
	$(call package,install)

install-tablebases: release
	$(call package,install-tablebases) $(TABLEBASES)

uninstall:
	$(call package,uninstall)

deb: release
	$(call package,deb) $(DEB_OUT)

# The Windows programs, cross-compiled with MinGW-w64, in a zip with the book and a readme.
windows: tools
	$(call preset,windows) && bash packaging/package.sh zip build/windows

# The engine as a Web Worker and the page that plays it, in build/web; its speed and size.
web: tools
	$(call preset,web)

web-bench: web release
	node tests/web/bench.mjs build/web $(RELEASE)/kelvo

# Each libFuzzer target for FUZZ_SECONDS under the sanitizers, with its executions.
fuzz: tools
	$(call preset,fuzz) && FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) ctest --preset fuzz --verbose > build/fuzz/fuzz.log; \
	  status=$$?; grep '^[0-9]*: fuzz' build/fuzz/fuzz.log; exit $$status

# Many whole games under xboard, its board drawn, against Debian's engines in both protocols.
soak: release
	@bash tests/groups.sh install-packages phalanx sjeng gnuchess
	python3 tests/gui/games.py soak --engine $(RELEASE)/kelvo --games $(or $(SOAK_GAMES),100) --jobs $(or $(SOAK_JOBS),2)

# Lays out every source file by .clang-format (Debian's clang-format package).
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

clean:
	rm -rf build
