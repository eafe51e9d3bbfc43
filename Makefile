# The two commands a newcomer needs: `make run` and `make test`. Both set up what is missing first.
BUILD_DIR ?= build
PROGRAM_DIR := $(BUILD_DIR)/program

.PHONY: setup configure build run test bench clean

setup:
	@scripts/setup

configure: setup
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@if [ -x $(PROGRAM_DIR)/vantorix ]; then $(PROGRAM_DIR)/vantorix; else $(PROGRAM_DIR)/vantorix-batch --help; fi

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 600 -j2

bench: build
	@scripts/setup --bench
	@bench/run

clean:
	@rm -rf $(BUILD_DIR)
