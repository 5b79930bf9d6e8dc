# Front door: every target installs what is missing, then works in build*/.
BUILD ?= build
JOBS ?= $(shell nproc)
SECONDS ?= 60
CMAKE_FLAGS ?=
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

.PHONY: deps build run test package asan fuzz bench bench-startup format resources clean

deps:
	@./scripts/install-deps.sh

# Every target that builds configures first, so CMAKE_FLAGS reach an existing
# folder too (cheap when nothing changed; a flag, once given, stays in the
# folder's cache until it is given another value).
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/streets

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, $(BUILD)/streets_<version>_<arch>.deb, made with CPack.
package: build
	cmake --build $(BUILD) --target package

# The tests again, built with clang under AddressSanitizer and UBSan.
asan: deps
	CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
	  -DSTREETS_SANITIZE=ON -DSTREETS_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The packet reader under libFuzzer for $(SECONDS) seconds.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTREETS_FUZZ=ON -DSTREETS_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_packet
	mkdir -p build-fuzz/corpus
	./build-fuzz/fuzz/fuzz_packet -max_total_time=$(SECONDS) -print_final_stats=1 \
	  build-fuzz/corpus fuzz/corpus

bench: build
	./$(BUILD)/bench/streets_bench $(BENCH_ARGS)

# The program's start-up to its first paint beside a bare window.
bench-startup: build
	bench/startup.sh $(BUILD)

# Regenerates the committed files in resources/ from their sources.
resources: build
	cmake --build $(BUILD) --target resources

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
