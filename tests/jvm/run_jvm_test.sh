#!/bin/sh
# The Android library's test in a real JVM: compiles the app's Java sources (android/) against the
# stand-in android.* classes, with the test program, and runs it on BUILD's libquimbelpuzzle.so and
# package folder, in a fresh work folder. Usage: tests/jvm/run_jvm_test.sh BUILD_DIR
set -eu
build=${1:?usage: run_jvm_test.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$build" && pwd)
java_home=${QP_JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
library_dir=$build/host/jni
[ -f "$library_dir/libquimbelpuzzle.so" ] || { echo "jvm test: no $library_dir/libquimbelpuzzle.so" >&2; exit 1; }
[ -f "$build/assets/init/version.txt" ] || { echo "jvm test: no package folder in $build/assets" >&2; exit 1; }

classes=$build/jvm-test-classes
rm -rf "$classes"
mkdir -p "$classes"
# shellcheck disable=SC2046
"$java_home/bin/javac" -Xlint:all -Werror -d "$classes" \
  $(find "$root/tests/jvm/stand-ins" "$root/android/app/src/main/java" "$root/tests/jvm/java" -name '*.java')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The library's own symbols only: the JVM finds it by name on java.library.path, not built in.
"$java_home/bin/java" -Xshare:auto -Djava.library.path="$library_dir" -cp "$classes" \
  jp.vornk.quimbelpuzzle.JvmGameTest "$build/assets" "$work"
