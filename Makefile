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

# The soak: many whole games under the real xboard interface, headless, against the engines of
# Debian's packages, in both protocols, at short time controls (increment, moves per period, sudden
# death). One summary; it fails on any fault of the engine. SOAK_GAMES sets the number of games.
SOAK_GAMES ?= 100
SOAK_PACKAGES := phalanx sjeng gnuchess

.PHONY: soak
soak: release
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(SOAK_PACKAGES)"
	bash tests/gui/soak.sh $(RELEASE)/kelvo $(SOAK_GAMES)
