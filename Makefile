# make run: build and start the engine; make test: build and pass every test.
RELEASE := build/release
SANITIZE := build/sanitize
PLAY := play

.PHONY: all run test bench wac perft-full release profile sanitize deps clean tablebases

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

# The release build is profile-guided. An instrumented build of the bench runs its short workload
# (perft, evaluation and search positions) with the addresses fixed, so the same sources give the same
# profile, byte for byte; each record that changed is copied into the release folder, and the release
# build recompiles the units whose records changed. A changed Makefile reconfigures both folders.
TRAIN := build/train
PROFILE := $(CURDIR)/$(RELEASE)/profile

$(TRAIN)/build.ninja: Makefile | deps
	cmake -S . -B $(TRAIN) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF \
	  -DKELVO_PGO=GENERATE -DKELVO_PGO_DIR=$(CURDIR)/$(TRAIN)/profile
	@touch $@

profile: $(TRAIN)/build.ninja
	cmake --build $(TRAIN) --target bench
	@if [ ! -e $(TRAIN)/profile.done ] || [ $(TRAIN)/bench -nt $(TRAIN)/profile.done ]; then \
	  echo "training run: bench --short"; rm -rf $(TRAIN)/profile && \
	  setarch -R $(TRAIN)/bench --short > $(TRAIN)/training.log && mkdir -p $(PROFILE) && \
	  for record in $(TRAIN)/profile/*.gcda; do \
	    cmp -s "$$record" "$(PROFILE)/$${record##*/}" || cp "$$record" $(PROFILE)/ || exit 1; \
	  done && touch $(TRAIN)/profile.done; fi

$(RELEASE)/build.ninja: Makefile | deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVO_PGO=USE -DKELVO_PGO_DIR=$(PROFILE)
	@touch $@

$(SANITIZE)/build.ninja: | deps
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVO_SANITIZE=ON

release: $(RELEASE)/build.ninja profile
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
