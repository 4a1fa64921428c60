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

# The release build is profile-guided: it builds an instrumented bench in build/release/train, runs
# its short workload (perft, evaluation and search positions) and compiles with the profile it
# recorded, training again whenever a source changes. A changed Makefile reconfigures the folder.
$(RELEASE)/build.ninja: Makefile | deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVO_PGO=USE
	@touch $@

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
VERSION := $(shell grep -rhoE 'Kelvo [0-9]+(\.[0-9]+)+' src/control | head -1 | cut -d' ' -f2)
PROGRAMS := kelvo kelvo-book kelvo-tbgen
TABLEBASE_FILES = *.ftw *.ftb *.bbw *.bbb
# What the installation tests need besides the packages above: the manual page checkers and
# dpkg-shlibdeps for the package's dependencies.
PACKAGES += mandoc groff-base dpkg-dev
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
DEB_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
DEB_OUT ?= .
DEB_ROOT ?= $(RELEASE)/deb-root
DEB := $(DEB_OUT)/kelvo_$(VERSION)_$(DEB_ARCH).deb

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
