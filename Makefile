# Thin front over CMake: make demo, make test, make test-shared, make bench.
BUILD ?= build
SHARED_BUILD ?= $(BUILD)-shared
# Benchmarks are measured on an optimised build of their own.
BENCH_BUILD ?= build-release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build test test-shared demo bench clean

all: build

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# CMAKE_BUILD_PARALLEL_LEVEL bounds the builds that the consumer tests run.
test: build
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# The same suite against shared libraries, in a build folder of its own; the subdirectory consumer,
# which builds the library once more, already ran in `make test`.
test-shared: bootstrap
	cmake -S . -B $(SHARED_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON \
	  -DKORVANE_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(SHARED_BUILD) -j $(JOBS)
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) ctest --test-dir $(SHARED_BUILD) -j $(JOBS) --output-on-failure -LE slow

# Only the tool and the demo catalogue: no tests, benchmarks or examples.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target korvane_cli korvane_demo_catalogue
	@bash scripts/demo $(BUILD)

bench: bootstrap
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/bench $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(SHARED_BUILD) $(BENCH_BUILD)
