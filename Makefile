# Top-level commands. Each one installs what is missing, configures and builds its preset.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play test bench build clean server fuzz soak web web-serve web-test web-bench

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

# The level server on loopback: uploaded levels in LEVELS_DIR, the cross-promotion files from
# tools/level-server/static. Extra flags through SERVER_ARGS, e.g. SERVER_ARGS="--port 8081".
LEVELS_DIR ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/carrom-level-server
SERVER_ARGS ?=
server: build
	./build/release/tools/level-server/level-server --host 127.0.0.1 --port 8080 --root "$(LEVELS_DIR)" \
		--static tools/level-server/static $(SERVER_ARGS)

# Every fuzz program for FUZZ_SECONDS each (default 30), JOBS at a time.
fuzz:
	@./scripts/install-deps.sh --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	JOBS=$(JOBS) ./scripts/fuzz.sh build/fuzz

# The long crash, kill and random-shot suites and the seeded classic-match soak (SOAK_MATCHES
# matches per board); make test runs their short forms.
SOAK_MATCHES ?= 20
soak: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS) --target test_engine_storage test_soak test_game_classic
	cd build/test && CARROM_SOAK_MATCHES=$(SOAK_MATCHES) ./tests/test_game_classic --gtest_filter='Soak.*'
	./scripts/soak.sh build/test

# The browser build (build/web/), served on loopback, its browser tests and benchmarks.
web:
	JOBS=$(JOBS) ./scripts/web.sh build

web-serve: web
	./scripts/web.sh serve $(or $(PORT),8000)

web-test: web
	./scripts/web.sh test

web-bench: deps web
	./scripts/web.sh bench

clean:
	rm -rf build
