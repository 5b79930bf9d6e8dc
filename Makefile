# Front door: every target installs what is missing, then works in build*/.
BUILD ?= build
JOBS ?= $(shell nproc)
SECONDS ?= 60
CMAKE_FLAGS ?=
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

.PHONY: deps deps-run deps-test deps-all build run test package asan fuzz fuzz-long \
	fuzz-coverage storm bench bench-startup format resources clean

# The Debian packages of a group (scripts/install-deps.sh): run for the
# program, test for the tests, all for the sanitizers, fuzzers and benchmarks.
deps: deps-all
deps-run deps-test deps-all:
	@./scripts/install-deps.sh $(@:deps-%=%)

# Every target that builds configures first, so CMAKE_FLAGS reach an existing
# folder too (cheap when nothing changed; a flag, once given, stays in the
# folder's cache until it is given another value). The tests and the
# benchmarks build only in a folder configured with them (STREETS_TESTING,
# STREETS_BENCH), which the targets that need them switch on.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps-run
	$(CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, whatever else the folder is configured for.
run: deps-run
	$(CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target streets
	./$(BUILD)/app/streets

test: deps-test
	$(CONFIGURE) -DSTREETS_TESTING=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, $(BUILD)/streets_<version>_<arch>.deb, made with CPack.
package: deps-test
	$(CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(BUILD) --target package

# The seeded storm of user actions on the window, 100,000 of them (make test
# runs 2,000), with the heap sampled after a warm-up and at the end. Another
# run: make storm STORM_SEED=7; a failure prints the seed it ran with. The
# storm may take longer than QtTest's usual five minutes a function, and
# each notice it opens logs a warning of the offscreen platform: no limit on
# either, so that the figures at the end are printed.
STORM_ACTIONS ?= 100000
storm: deps-test
	$(CONFIGURE) -DSTREETS_TESTING=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tst_storm
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 STORM_ACTIONS=$(STORM_ACTIONS) \
	  QTEST_FUNCTION_TIMEOUT=3600000 ./tests/app/tst_storm -maxwarnings 0

# The tests again, built with clang under AddressSanitizer and UBSan.
asan: deps-all
	CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
	  -DSTREETS_SANITIZE=ON -DSTREETS_TESTING=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The packet reader, then the find query parser over a small table, then the
# finder and the search engine over the carried table, under libFuzzer: the
# packet gets half of $(SECONDS) seconds (PACKET_SECONDS, when given), the
# other two a quarter each. The packet's seeds are fuzz/corpus and the
# carried street and route blocks, which -max_len admits whole; the packet
# target reads every input as both tables and plans journeys over the
# networks it accepts; an allocation beyond 64 MB (200 times the largest
# input) counts as a finding. The search takes queries as long as the find
# window's box does (32,767 characters, three bytes each at most).
FUZZ_SEEDS = build-fuzz/seeds
fuzz: deps-all
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTREETS_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_packet fuzz_query fuzz_search
	mkdir -p build-fuzz/corpus build-fuzz/query-corpus build-fuzz/search-corpus $(FUZZ_SEEDS)
	cp resources/streets.pkt $(FUZZ_SEEDS)/carried-streets
	cp resources/routes.pkt $(FUZZ_SEEDS)/carried-routes
	./build-fuzz/fuzz/fuzz_packet -max_len=400000 -malloc_limit_mb=64 \
	  -max_total_time=$(or $(PACKET_SECONDS),$$(( $(SECONDS) / 2 ))) -print_final_stats=1 \
	  build-fuzz/corpus fuzz/corpus $(FUZZ_SEEDS)
	./build-fuzz/fuzz/fuzz_query -max_total_time=$$(( ($(SECONDS) + 3) / 4 )) -print_final_stats=1 \
	  build-fuzz/query-corpus fuzz/query-corpus
	mkdir -p $(FUZZ_SEEDS)/search
	printf 'ул %.0s' $$(seq 16000) > $(FUZZ_SEEDS)/search/many-words
	printf 'пушкнна омскя 15 %.0s' $$(seq 1500) > $(FUZZ_SEEDS)/search/many-typos
	printf '"%s"' "$$(printf 'ленина %.0s' $$(seq 2500))" > $(FUZZ_SEEDS)/search/long-phrase
	./build-fuzz/fuzz/fuzz_search -max_len=98304 -len_control=0 \
	  -max_total_time=$$(( ($(SECONDS) + 3) / 4 )) -print_final_stats=1 \
	  build-fuzz/search-corpus fuzz/query-corpus $(FUZZ_SEEDS)/search

# Half an hour of the packet reader, then the query parser and the search
# their usual quarter of $(SECONDS) each.
fuzz-long:
	$(MAKE) fuzz PACKET_SECONDS=1800

# The reader's line and branch coverage over what the fuzzer has kept, with
# llvm-cov (llvm-14).
LLVM ?= -14
fuzz-coverage: deps-all
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTREETS_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_packet_coverage
	rm -f build-fuzz/coverage.profraw
	LLVM_PROFILE_FILE=build-fuzz/coverage.profraw ./build-fuzz/fuzz/fuzz_packet_coverage \
	  -runs=0 -max_len=400000 build-fuzz/corpus fuzz/corpus $(FUZZ_SEEDS)
	llvm-profdata$(LLVM) merge -o build-fuzz/coverage.profdata build-fuzz/coverage.profraw
	llvm-cov$(LLVM) report ./build-fuzz/fuzz/fuzz_packet_coverage \
	  -instr-profile=build-fuzz/coverage.profdata table/TablePacket.cpp table/StreetTable.cpp \
	  table/RouteNetwork.cpp table/StreetDirections.cpp table/JourneyPlanner.cpp

BENCH_CONFIGURE = $(CONFIGURE) -DSTREETS_BENCH=ON $(CMAKE_FLAGS)

bench: deps-all
	$(BENCH_CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target streets_bench find_bench search_bench \
	  find_window_bench journey_bench schematic_bench
	./$(BUILD)/bench/streets_bench $(BENCH_ARGS)
	./$(BUILD)/bench/find_bench $(BENCH_ARGS)
	./$(BUILD)/bench/search_bench $(BENCH_ARGS)
	./$(BUILD)/bench/find_window_bench $(BENCH_ARGS)
	./$(BUILD)/bench/journey_bench $(BENCH_ARGS)
	./$(BUILD)/bench/schematic_bench $(BENCH_ARGS)

# The program's start-up to its first paint beside a bare window.
bench-startup: deps-all
	$(BENCH_CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target streets_startup bare_startup
	bench/startup.sh $(BUILD)

# Regenerates the committed files in resources/ from their sources, with the
# programs in tools/, which come with the tests.
resources: deps-test
	$(CONFIGURE) -DSTREETS_TESTING=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target resources

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
