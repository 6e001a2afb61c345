# The README's commands. `make test` installs what the build needs, configures, builds and runs
# every test. `make demo` builds the local service and quenta-cli and signs in against it. `make app`
# opens the client's window against the local service (and builds quenta-cli for its second terminal); `make gallery` draws the screens to
# PNG files under build/gallery without a display.
BUILD ?= build
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: deps configure build demo app gallery images test test-asan test-tsan bench fuzz clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(GENERATOR)) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target local-service quenta-cli
	@scripts/demo.sh $(BUILD)

app:
	@scripts/require-display.sh
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD) -j $(JOBS) --target local-service quenta quenta-cli
	@scripts/app.sh $(BUILD)

gallery: configure
	@cmake --build $(BUILD) -j $(JOBS) --target quenta-gallery
	@$(BUILD)/tools/quenta-gallery/quenta-gallery --out $(BUILD)/gallery

# Renders Resources/Images and Resources/quenta.png again (installs the font packages it draws from).
images: configure
	@cmake --build $(BUILD) -j $(JOBS) --target quenta-images
	@scripts/images.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_ARGS="-DQUENTA_SANITIZE=address -DQUENTA_BUILD_BENCH=OFF"

test-tsan:
	@$(MAKE) --no-print-directory test BUILD=build-tsan CMAKE_ARGS="-DQUENTA_SANITIZE=thread -DQUENTA_BUILD_BENCH=OFF"

bench: build
	@for program in $$(find $(BUILD)/bench -type f -name "bench_*" -perm -u+x | sort); do echo "== $$program"; $$program; done

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (60 by default).
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz $(if $(wildcard build-fuzz/CMakeCache.txt),,$(GENERATOR)) -DQUENTA_BUILD_FUZZ=ON -DQUENTA_BUILD_TESTS=OFF -DQUENTA_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $$(cd fuzz && find . -name '*Fuzzer.cpp' | sed 's|.*/\(.*\)Fuzzer.cpp|fuzz_\1|' | sort)
	@scripts/fuzz.sh build-fuzz

clean:
	@rm -rf build build-asan build-tsan build-fuzz
