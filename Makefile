# make run: build and start the engine; make test: build and pass every test.
RELEASE := build/release
SANITIZE := build/sanitize
PLAY := play

.PHONY: all run test bench perft-full release sanitize deps clean

all: release

# Installs the build tools on a fresh machine when any of them is missing.
deps:
	@if ! command -v cmake >/dev/null || ! command -v ninja >/dev/null || ! command -v g++ >/dev/null \
	    || [ ! -f /usr/include/gtest/gtest.h ]; then \
	  apt-get update && apt-get install -y --no-install-recommends cmake ninja-build g++ libgtest-dev; fi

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

test: release sanitize
	ctest --test-dir $(RELEASE) --output-on-failure
	ctest --test-dir $(SANITIZE) --output-on-failure -R '^unit_tests$$'

bench: release
	$(RELEASE)/bench

perft-full: release
	KELVO_PERFT_FULL=1 $(RELEASE)/perft_suite

clean:
	rm -rf build
