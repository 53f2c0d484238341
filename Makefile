# The two commands of the README, and the builds behind them.
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test
#   make art        repaint every reproducible picture into assets/
#   make art-check  repaint them into $(BUILD)/art-check and compare
#   make clang-check  the host code checked with clang too
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
ROM = $(BUILD)/elfshore.gba

.PHONY: play test deps build build-sanitize test-host test-sanitize bench rom-bench build-bench sheet art-deps art art-check fuzz clang-check clean

# Settings are checked as a recipe is read, before anything is installed or
# built: one line naming the setting, status 2. $(call no_number,VALUE,N) is
# empty when VALUE is a whole number from 1 with at most N digits.
digits = $(subst 9,9 ,$(subst 8,8 ,$(subst 7,7 ,$(subst 6,6 ,$(subst 5,5 ,$(subst 4,4 ,$(subst 3,3 ,$(subst 2,2 ,$(subst 1,1 ,$(subst 0,0 ,$(1)))))))))))
no_number = $(or $(filter-out 1,$(words $(1))),$(filter 0%,$(1)),$(filter-out 0 1 2 3 4 5 6 7 8 9,$(call digits,$(1))),$(filter-out $(wordlist 1,$(2),1 2 3 4 5 6 7 8 9),$(words $(call digits,$(1)))))
check_jobs = $(if $(call no_number,$(JOBS),4),$(error JOBS must be a number of jobs from 1 to 9999, not "$(JOBS)"))

deps:
	$(check_jobs)
	tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Opens the ROM in mGBA's SDL front end (Debian package mgba-sdl).
play: build
	MGBA="$(MGBA)" tools/play.sh $(ROM)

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
	$(PYTHON) tools/bench_manifest_reader.py
	ART_PNGREAD=$(abspath $(BUILD))/pngread $(PYTHON) tools/bench_png_reader.py

# The two benches below keep what they print in $(DOCS); tools/keep-output.sh
# replaces the kept file only once the bench succeeded and its output is
# written in full, so a failed run leaves the earlier figures as they were.
DOCS ?= docs
ROM_BENCH ?= $(BUILD)/elfshore-rom-bench
BUILD_BENCH ?= tools/build-bench.sh

# Console speed in the emulator, printed and kept in docs/console-speed.md.
rom-bench: build
	tools/keep-output.sh $(DOCS)/console-speed.md $(ROM_BENCH) --commit "$$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
	cat $(DOCS)/console-speed.md

# What a fresh clone's `make test` costs, step by step, on two cores
# (BENCH_ARGS="--cpus 0-3" for others); kept in docs/build-speed.md.
build-bench: deps
	tools/keep-output.sh $(DOCS)/build-speed.md $(BUILD_BENCH) $(BENCH_ARGS)
	cat $(DOCS)/build-speed.md

sheet: build
	$(BUILD)/elfshore-pictures --sheet $(BUILD)/sheet.png
	@echo "Contact sheet: $(BUILD)/sheet.png"

# The painting scripts (tools/art/README.md), with Debian's Python.
PYTHON ?= /usr/bin/python3
ART_JOBS ?= 2

# The scripts read every PNG through the converter's reader, pngread.
art-deps:
	$(if $(call no_number,$(ART_JOBS),4),$(error ART_JOBS must be a number of scripts at once from 1 to 9999, not "$(ART_JOBS)"))
	$(check_jobs)
	tools/install-deps.sh host
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target pngread

art: art-deps
	cd tools && ART_PNGREAD=$(abspath $(BUILD))/pngread $(PYTHON) -m art --all -j $(ART_JOBS)

art-check: art-deps
	cd tools && ART_PNGREAD=$(abspath $(BUILD))/pngread $(PYTHON) -m art --check --out $(abspath $(BUILD))/art-check -j $(ART_JOBS)

# The fuzz targets of the readers of outside input (fuzz/README.md), built
# with clang's libFuzzer into $(FUZZ_BUILD) and run at once, each for
# FUZZ_SECONDS. A crash, timeout, leak or sanitizer report fails it and
# names the reproducer, which belongs in fuzz/corpus/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

# FUZZ_SECONDS is fuzz/run.sh's SECONDS, FUZZ_BUILD one folder.
fuzz:
	$(if $(call no_number,$(FUZZ_SECONDS),7),$(error FUZZ_SECONDS must be a whole number of seconds from 1 to 9999999, not "$(FUZZ_SECONDS)"))
	$(if $(filter-out 1,$(words $(FUZZ_BUILD))),$(error FUZZ_BUILD must name one folder, not "$(FUZZ_BUILD)"))
	$(check_jobs)
	tools/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DELFSHORE_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The host build with clang as it builds with g++ (the console's stays
# arm-none-eabi-gcc): $(CLANG_BUILD) configured with clang, its picture
# tables made, then every unit it compiles checked by clang with the build's
# own flags (-Werror among them) and -fsyntax-only, cmake/syntax_check.cmake.
CLANG_BUILD ?= build-clang

clang-check:
	$(if $(filter-out 1,$(words $(CLANG_BUILD))),$(error CLANG_BUILD must name one folder, not "$(CLANG_BUILD)"))
	$(check_jobs)
	tools/install-deps.sh
	tools/install-deps.sh fuzz
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
		-DELFSHORE_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target picture_tables
	cmake -DBUILD=$(CLANG_BUILD) -DJOBS=$(JOBS) -P cmake/syntax_check.cmake

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)
