# The two commands a newcomer needs: `make run` and `make test`. Both set up what is missing first.
# `make install` (PREFIX=/usr/local, DESTDIR for a staging folder) and `make deb` install the program.
BUILD_DIR ?= build
PROGRAM_DIR := $(BUILD_DIR)/program
PREFIX ?= /usr/local
# ccache keeps the rebuild of a fresh clone short; paths count relative to the tree, so clones share it.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: setup configure build run test test-sanitize bench install deb clean

setup:
	@scripts/setup

configure: setup
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja \
	  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@if [ -x $(PROGRAM_DIR)/vantorix ]; then $(PROGRAM_DIR)/vantorix; else $(PROGRAM_DIR)/vantorix-batch --help; fi

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 600 -j2

# The engine's tests and a conversion of the sample images, built with AddressSanitizer and
# UndefinedBehaviorSanitizer into a tree of their own; two compilers at most.
SANITIZE_DIR ?= build-sanitize
SANITIZE_TARGETS := vantorix-batch vantorix-imagework vantorix-readers core_tests jobs_tests batch_tests \
  app_engine_tests ftp_tests ftp_ls_tests downjob_tests downloadcommand_tests upjob_tests uploadcommand_tests

test-sanitize: setup
	@test -f $(SANITIZE_DIR)/build.ninja || cmake -S . -B $(SANITIZE_DIR) -G Ninja -DVANTORIX_SANITIZE=ON \
	  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
	@cmake --build $(SANITIZE_DIR) -j2 --target $(SANITIZE_TARGETS)
	@scripts/test-sanitize $(SANITIZE_DIR)

bench: build
	@scripts/setup --bench
	@bench/run
	@bench/ftp

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, written into $(BUILD_DIR): vantorix_VERSION_ARCH.deb. Builds only what the
# package holds, with the flags of Debian's own packages (see CMakeLists.txt), not the tests.
deb: configure
	@cmake --build $(BUILD_DIR) --target installed_files
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	@rm -rf $(BUILD_DIR)
