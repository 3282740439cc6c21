# Top-level commands. Each one installs what is missing, configures and builds its preset.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play test bench build clean soak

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

# Longer runs of the seeded classic-match soak (SOAK_MATCHES matches per board).
SOAK_MATCHES ?= 20
soak: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS) --target test_game_classic
	cd build/test && CARROM_SOAK_MATCHES=$(SOAK_MATCHES) ./tests/test_game_classic --gtest_filter='Soak.*'

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	./bench/run.sh build/bench

clean:
	rm -rf build
