# The two commands of the README: `make run` and `make test`. Both install what is missing first.
JOBS     ?= $(shell nproc)
BUILD    ?= build
ASAN     ?= build-asan
TSAN     ?= build-tsan
FUZZ     ?= build-fuzz
BENCHDIR ?= build-bench
CMAKE_GEN = -G Ninja

.PHONY: all deps build run test test-unit test-asan test-tsan test-fuzz bench clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run-demo.sh $(BUILD)/bin

# Plain build with every test (slow ones included), then the sanitizer passes.
test: deps test-unit test-asan test-tsan test-fuzz

test-unit: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=address -DQZ_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE slow

# The threaded folders under ThreadSanitizer. ASLR is turned off for the run, since this
# kernel's high mmap entropy confuses the TSan runtime.
test-tsan: deps
	@cmake -S . -B $(TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=thread -DQZ_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(TSAN) -j $(JOBS)
	@cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  setarch -R ctest --output-on-failure -j $(JOBS) -L threaded -LE slow

test-fuzz: deps
	@cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQZ_FUZZ=ON -DQZ_FUZZ_ONLY=ON -DQZ_BUILD_TESTS=OFF -DQZ_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)
	@cd $(FUZZ) && ctest --output-on-failure -j $(JOBS) -L fuzz

bench: deps
	@cmake -S . -B $(BENCHDIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQZ_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCHDIR) -j $(JOBS)
	@./scripts/run-bench.sh $(BENCHDIR)/bin

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ) $(BENCHDIR)
