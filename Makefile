# The two commands a fresh machine needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build test run bench docs fuzz tsan clean package

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@bash scripts/run-demo.sh $(BUILD)

# The .deb, configured for /usr: screen-saver hosts look for savers there only.
package: deps
	@bash scripts/build-package.sh

bench: build
	@bash scripts/run-bench.sh $(BUILD)

# The README's pictures (docs/), made by vistrel-render; commit them when they change.
docs: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vistrel-render
	@bash scripts/make-docs.sh $(BUILD)

clean:
	rm -rf $(BUILD)

fuzz: deps
	@bash scripts/fuzz.sh

# The threaded engine tests and its thread services under ThreadSanitizer, in a build of their own.
TSAN_BUILD ?= build-tsan
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTREL_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
	cmake --build $(TSAN_BUILD) --target picshow_engine_test -j $(JOBS)
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  $(TSAN_BUILD)/tests/picshow/picshow_engine_test --gtest_repeat=3
