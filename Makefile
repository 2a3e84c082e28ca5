# Velorin: `make run` plays the game, `make test` runs every test.
# Both install the Debian packages that are missing, then configure and build
# into build/. `make` alone only builds.

BUILD_DIR := build
JOBS := $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What building, running and testing the game needs on Debian 12.
PACKAGES := cmake make g++ pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev \
	libgl-dev libgles-dev libgl1-mesa-dri libfontconfig-dev fonts-ipafont-gothic \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
# What regenerating the artwork needs (make art).
ART_PACKAGES := python3 python3-pil python3-numpy imagemagick sox libsox-fmt-mp3 lame

.PHONY: all build run test deps art-deps art screens clean

all: build

deps:
	@./tools/install-packages $(PACKAGES)

art-deps:
	@./tools/install-packages $(ART_PACKAGES)

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/velorin

# GUI tests need a display: without one, the suite runs under a virtual X server.
test: build
	@if [ -n "$$DISPLAY" ]; then \
		cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS); \
	else \
		cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j $(JOBS); \
	fi

art: art-deps
	/usr/bin/python3 tools/art/make_art.py

# The README's picture of the game's screens, taken in a real window.
screens: build art-deps
	./tools/screens/make-contact-sheet

clean:
	rm -rf $(BUILD_DIR)
