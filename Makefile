# Top-level commands. Each one installs what is missing, configures and builds its preset.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play test bench build clean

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

clean:
	rm -rf build
