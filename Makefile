# Velorin: `make run` plays the game, `make test` runs every test.
# Both install the Debian packages that are missing, then configure and build
# into build/: `make run` only the game and what it needs, `make test` (and
# `make` alone, which only builds) everything else too.

BUILD_DIR := build
JOBS := $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What building and running the game needs on Debian 12.
RUN_PACKAGES := cmake make g++ pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev \
	libgl-dev libgles-dev libgl1-mesa-dri libfontconfig-dev fonts-ipafont-gothic
# What the tests and benchmarks need besides: GoogleTest, Google Benchmark, a
# virtual X server and XTest for the GUI tests, and the validators and tools
# the tests of the installed game and its .deb use.
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst-dev \
	desktop-file-utils appstream groff-base binutils dpkg
# What the browser build and its tests need (make web): emscripten with the
# acorn its optimizer runs on, and chromium for the tests. Node.js and npm
# come with the machine; the tests' node packages come from the npm registry.
WEB_PACKAGES := emscripten node-acorn chromium
WEB_DIR := build-web
# Debian installs acorn among its own node modules, where emscripten's tools look through NODE_PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs
# What the Windows build and its tests need (make windows): the MinGW-w64
# cross compiler, Ninja, dpkg-dev to unpack Debian's source packages of SDL,
# Wine to run the tests, GoogleTest's sources and the font the zip ships.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build dpkg-dev \
	wine wine64 libwine googletest fonts-ipafont-gothic
WINDOWS_DIR := build-windows
# What regenerating the artwork needs (make art).
ART_PACKAGES := python3 python3-pil python3-numpy imagemagick sox libsox-fmt-mp3 lame

# What the fuzz targets need (make fuzz): clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_DIR := $(BUILD_DIR)/fuzz
FUZZ_RUNS ?= 10000000

.PHONY: all build build-only build-game run test check deps run-deps web web-only web-deps windows windows-deps windows-libs art-deps art screens clean fuzz fuzz-deps soak tsan

all: build

run-deps:
	@./tools/install-packages $(RUN_PACKAGES)

deps:
	@./tools/install-packages $(RUN_PACKAGES) $(TEST_PACKAGES)

web-deps:
	@./tools/install-packages $(WEB_PACKAGES)
	@command -v npm >/dev/null || ./tools/install-packages nodejs npm
	@[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

# Also adds deb-src entries mirroring the machine's own, for `apt-get source`.
windows-deps:
	@./tools/install-packages $(WINDOWS_PACKAGES)
	@$(SUDO) ./tools/windows/add-source-entries

art-deps:
	@./tools/install-packages $(ART_PACKAGES)

build: deps
	@$(MAKE) --no-print-directory build-only

build-only:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# A first configuration leaves the tests out; one made by `make test` stays as it is.
build-game: run-deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		$$([ -f $(BUILD_DIR)/CMakeCache.txt ] || echo -DBUILD_TESTING=OFF) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target velorin

run: build-game
	./$(BUILD_DIR)/velorin

# The game in a browser page: build-web/ holds velorin.html, .js, .wasm, the
# data/ folder and what makes the page installable, ready for any static web server.
web: web-deps
	@$(MAKE) --no-print-directory web-only

web-only:
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

# GUI tests need a display: without one, the suite runs under a virtual X server.
# The packages come first (the web's bring node, which the configuration needs
# to find to register the browser tests); then the page, build/ and the
# Windows libraries build side by side (the libraries' configure steps and the
# page's link leave a core idle); then CTest runs one test more than there are
# cores, since the browser and window tests mostly wait.
TEST_JOBS := $(shell echo $$(($(JOBS) + 1)))
test: deps web-deps windows-deps
	@$(MAKE) --no-print-directory -j 3 web-only build-only windows-libs
	@if [ -n "$$DISPLAY" ]; then \
		cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS); \
	else \
		cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j $(TEST_JOBS); \
	fi

# The quick lane of the edit-test loop: the logic tests, built with the
# sanitizers, in their shards side by side, and the seed-1 whole-game autoplay
# checked against its kept trace. No window, no browser, no Windows: `make
# test` runs those.
check: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target velorin_tests velorin-sim
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -R '^(logic\.[0-9]+|autoplay\.seed-1)$$'

# The game for Windows, cross-built: build-windows/ holds velorin.exe,
# velorin-sim.exe and Velorin-<version>-windows-x64.zip. The SDL libraries are
# built once from Debian's source packages into ~/.cache/velorin/windows-deps/.
windows: windows-deps
	@JOBS=$(JOBS) ./tools/windows/build-game $(CURDIR)/$(WINDOWS_DIR)

# The SDL libraries alone, into their cache (make test builds them beside the rest).
windows-libs:
	@JOBS=$(JOBS) ./tools/windows/build-deps >/dev/null

art: art-deps
	/usr/bin/python3 tools/art/make_art.py

# The README's picture of the game's screens, taken in a real window.
screens: build art-deps
	./tools/screens/make-contact-sheet

fuzz-deps:
	@./tools/install-packages $(FUZZ_PACKAGES)

# The fuzz targets of fuzz/, each run for FUZZ_RUNS executions from its seeds
# (by hand: it takes a while). Its findings go to $(FUZZ_DIR)/findings.
fuzz: deps fuzz-deps
	@CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target mqo_fuzz progress_fuzz script_fuzz stagepack_fuzz
	./fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_RUNS)

# The simulator soaked for 5 million frames through every scene, its resident
# memory sampled as it goes (by hand; `make test` soaks 200,000 frames with
# the sanitizers on, CTest label sanitize).
soak: build
	./tools/soak/soak long $(BUILD_DIR)/velorin-sim $(BUILD_DIR)/velorin-sim 5000000

# ThreadSanitizer on the loading scene: the loader thread against the main
# thread on the headless backend, and the thread hand-over in the real window.
TSAN_DIR := $(BUILD_DIR)/tsan
TSAN_RUN := TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/platform/sdl/tsan.supp"
tsan: deps
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_TSAN=ON >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target velorin_tests velorin_gui_tests
	$(TSAN_RUN) $(TSAN_DIR)/velorin_tests --gtest_filter='LoadingScene*:Loading/*'
	$(TSAN_RUN) xvfb-run -a -s "-screen 0 1280x720x24" $(TSAN_DIR)/velorin_gui_tests --gtest_filter='*Thread*'

clean:
	rm -rf $(BUILD_DIR) $(WEB_DIR) $(WINDOWS_DIR)
