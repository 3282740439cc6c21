# Top-level commands. Each one installs what is missing, configures and builds its preset.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play test bench build clean web web-serve web-test web-bench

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

# The browser build (build/web/), served on loopback, its browser tests and benchmarks.
web:
	JOBS=$(JOBS) ./scripts/web.sh build

web-serve: web
	./scripts/web.sh serve $(or $(PORT),8080)

web-test: web
	./scripts/web.sh test

web-bench: deps web
	./scripts/web.sh bench

clean:
	rm -rf build
