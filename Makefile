# Thin front over CMake: make demo, make test, make test-shared, make bench.
BUILD ?= build
SHARED_BUILD ?= $(BUILD)-shared
# Benchmarks are measured on an optimised build of their own.
BENCH_BUILD ?= build-release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build test test-shared demo bench clean format-check

all: build

bootstrap:
	@bash scripts/bootstrap

# Tests, benchmarks and examples on, also in a build folder that `make demo` made without them.
configure: bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_TESTS=ON \
	  -DKORVANE_BUILD_BENCH=ON -DKORVANE_BUILD_EXAMPLES=ON $(CMAKE_FLAGS)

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

# Only the tool and the demo catalogue, and only the packages they need: no test toolchain, browser,
# tests, benchmarks or examples (`make test` installs and builds those).
demo:
	@bash scripts/bootstrap demo
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_TESTS=OFF \
	  -DKORVANE_BUILD_BENCH=OFF -DKORVANE_BUILD_EXAMPLES=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target korvane_cli korvane_demo_catalogue
	@bash scripts/demo $(BUILD)

bench: bootstrap
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF \
	  -DKORVANE_BUILD_PYTHON=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/bench $(BENCH_BUILD)

# Every C++ file as the checked-in .clang-format lays it out (`scripts/format-check --fix` rewrites them).
format-check: bootstrap
	@bash scripts/format-check

clean:
	rm -rf $(BUILD) $(SHARED_BUILD) $(BENCH_BUILD) $(TSAN_BUILD)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own;
# the first report stops the run. The consumer projects are left out: they build the installed library
# into programs of their own without the sanitizers, and test the packaging, which `make test` does.
# g++ 12 warns of uninitialised values inside std::function and std::regex under the sanitizers, where
# the plain build sees none; that one warning is left to the plain build.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
export ASAN_OPTIONS ?= halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0

.PHONY: test-sanitize test-tsan fuzz

test-sanitize: bootstrap
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS) -Wno-maybe-uninitialized" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)" $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) -j $(JOBS) --output-on-failure -E '^consumer\.'

# Under ThreadSanitizer, in a build folder of its own: only the suites labelled "concurrency" (the library's
# drawings and selections on many threads, and the web server's tests), and only the targets they need,
# since a whole instrumented suite would take CI's two cores far too long. The first report fails the run;
# tools/tsan.supp names what the uninstrumented system libraries do behind their own locks.
TSAN_BUILD ?= build-tsan
TSAN_FLAGS := -fsanitize=thread -fno-omit-frame-pointer
export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/tsan.supp

test-tsan: bootstrap
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_BENCH=OFF \
	  -DKORVANE_BUILD_EXAMPLES=OFF -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$(TSAN_FLAGS)" $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target concurrency_test web_test
	ctest --test-dir $(TSAN_BUILD) -j $(JOBS) --output-on-failure -L concurrency

# Every harness under fuzz/ for FUZZ_SECONDS each, then one line per harness: executions and findings.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz:
	@bash scripts/bootstrap fuzz
	CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_FUZZ=ON \
	  -DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_CLI=OFF -DKORVANE_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@bash scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)
