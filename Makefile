# The two commands of the README, and the builds behind them.
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
ROM = $(BUILD)/elfshore.gba
MGBA ?= $(or $(shell command -v mgba 2>/dev/null),/usr/games/mgba)

.PHONY: play test deps build build-sanitize test-host test-sanitize bench rom-bench sheet clean

deps:
	tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Opens the ROM in mGBA's SDL front end (Debian package mgba-sdl).
play: build
	@test -f $(ROM) || { echo "make play: no $(ROM) was built; the configure step above says what is missing (tools/install-deps.sh rom)"; exit 1; }
	@test -x $(MGBA) || { echo "make play: the emulator $(MGBA) is missing; install the Debian package mgba-sdl"; exit 1; }
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "make play: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so mGBA cannot open its window."; \
	    echo "The ROM is built: $(ROM). Open it in mGBA on a machine with a screen."; \
	    exit 1; \
	fi
	$(MGBA) $(ROM)

test-host: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DELFSHORE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: build-sanitize
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-host test-sanitize

bench: build
	$(BUILD)/elfshore-bench

# Console speed in the emulator, printed and kept in docs/console-speed.md.
rom-bench: build
	$(BUILD)/elfshore-rom-bench --commit "$$(git rev-parse --short HEAD 2>/dev/null || echo unknown)" > $(BUILD)/console-speed.md
	cp $(BUILD)/console-speed.md docs/console-speed.md
	cat docs/console-speed.md

sheet: build
	$(BUILD)/elfshore-pictures --sheet $(BUILD)/sheet.png
	@echo "Contact sheet: $(BUILD)/sheet.png"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
