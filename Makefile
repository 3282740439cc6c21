# Top-level commands. Each one installs what is missing, configures and builds its preset.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play test bench build clean fuzz soak

deps:
	@./scripts/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/carrom $(ARGS)

test: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	./bench/run.sh build/bench

# Every fuzz program for FUZZ_SECONDS each (default 30), JOBS at a time.
fuzz:
	@./scripts/install-deps.sh --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	JOBS=$(JOBS) ./scripts/fuzz.sh build/fuzz

# The long crash, kill and random-shot suites; make test runs their short forms.
soak: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS) --target test_engine_storage test_soak
	./scripts/soak.sh build/test

clean:
	rm -rf build
