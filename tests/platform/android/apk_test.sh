#!/usr/bin/env bash
# Builds the APK around a small stand-in site and checks what a phone's installer would: the
# signature, the manifest as aapt reads it, the packaged page, the code and the alignment.
set -euo pipefail
cd "$(dirname "$0")/../../.."
root=$PWD
# The debug key unless a check names another.
unset SNACKBOARD_APK_KEYSTORE SNACKBOARD_APK_KEY_ALIAS SNACKBOARD_APK_KEYSTORE_PASS
mkdir -p build
tmp=$(mktemp -d "$root/build/apk-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

site=$tmp/site
mkdir -p "$site/data"
printf '<!doctype html><title>stand-in</title><script src="app.js"></script>\n' >"$site/index.html"
printf 'console.log("stand-in");\n' >"$site/app.js"
head -c 3000 /dev/urandom >"$site/data/level.bin"
# Names aapt leaves out unless told otherwise; a web host serves them.
mkdir -p "$site/_app" "$site/.well-known"
printf 'export {};\n' >"$site/_app/chunk.js"
printf '[]\n' >"$site/.well-known/assetlinks.json"
apk=$tmp/out/snackboard.apk

passed=0
failed=0
check() {  # name command...: one line per check, the command's output only when it fails
  local name=$1
  shift
  if output=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    printf '%s\n' "$output" | tail -20 | sed 's/^/     /'
  fi
}

if ! bash scripts/apk "$site" --out "$apk"; then
  echo "apk test: the build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

badging=$(aapt dump badging "$apk")
has_badging() { grep -qxF "$1" <<<"$badging" || { printf '%s\n' "$badging"; return 1; }; }
listing=$(aapt list "$apk")
has_entry() { grep -qxF "$1" <<<"$listing" || { printf '%s\n' "$listing"; return 1; }; }
same_entry() {  # entry file: the APK's entry holds exactly the file's bytes
  python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]) != open(sys.argv[3], "rb").read())' \
    "$apk" "$1" "$2"
}
classes=$(dexdump "$apk" 2>/dev/null | sed -nE "s/^  Class descriptor  : '(.*)'$/\1/p")
only_game_classes() {
  grep -q '^Lcom/snackboard/game/MainActivity;$' <<<"$classes" &&
    ! grep -v '^Lcom/snackboard/game/' <<<"$classes" || { printf '%s\n' "$classes"; return 1; }
}
extends_activity() {
  dexdump "$apk" 2>/dev/null | grep -A3 "Class descriptor  : 'Lcom/snackboard/game/MainActivity;'" |
    grep -q "Superclass        : 'Landroid/app/Activity;'"
}
tampered_fails() {
  cp "$apk" "$tmp/tampered.apk"
  # One byte of the stored launcher icon: the v2 signature covers every byte of the entries.
  python3 - "$tmp/tampered.apk" <<'EOF'
import sys, zipfile
path = sys.argv[1]
info = next(i for i in zipfile.ZipFile(path).infolist() if i.filename.endswith("ic_launcher.png"))
with open(path, "r+b") as f:
    f.seek(info.header_offset + 30 + len(info.filename) + len(info.extra) + 100)
    byte = f.read(1)
    f.seek(-1, 1)
    f.write(bytes([byte[0] ^ 0xFF]))
EOF
  ! apksigner verify "$tmp/tampered.apk"
}
missing_site_refused() {
  local log
  if log=$(bash scripts/apk "$tmp/no-such-site" --out "$tmp/never.apk" 2>&1); then return 1; fi
  grep -q "no web build" <<<"$log" && [ ! -e "$tmp/never.apk" ]
}
release_key_signs() {
  # Runs in the check's subshell: the settings end with it.
  local log
  export SNACKBOARD_APK_KEYSTORE=$tmp/release.keystore SNACKBOARD_APK_KEY_ALIAS=release
  export SNACKBOARD_APK_KEYSTORE_PASS=not-the-debug-one
  keytool -genkeypair -keystore "$SNACKBOARD_APK_KEYSTORE" -storetype PKCS12 -storepass:env SNACKBOARD_APK_KEYSTORE_PASS \
    -alias release -keyalg RSA -keysize 2048 -validity 2 -dname "CN=Snackboard Release Test" >/dev/null 2>&1
  bash scripts/apk "$site" --out "$tmp/release.apk" >/dev/null &&
    apksigner verify --print-certs "$tmp/release.apk" | grep -q "CN=Snackboard Release Test" || return 1
  # Half a key setting is refused before anything is built.
  unset SNACKBOARD_APK_KEY_ALIAS
  if log=$(bash scripts/apk "$site" --out "$tmp/half.apk" 2>&1); then return 1; fi
  grep -q "needs SNACKBOARD_APK_KEY_ALIAS" <<<"$log" && [ ! -e "$tmp/half.apk" ]
}
wrong_stub_caught() {
  # A stub with a wrong constant would compile and bake the wrong value into the APK.
  mkdir -p "$tmp/stub-src" "$tmp/stub-classes"
  sed 's/SYSTEM_UI_FLAG_FULLSCREEN = 0x4;/SYSTEM_UI_FLAG_FULLSCREEN = 0x8;/' \
    src/platform/android/stubs/android/view/View.java >"$tmp/stub-src/View.java"
  javac --release 8 -sourcepath src/platform/android/stubs -d "$tmp/stub-classes" "$tmp/stub-src/View.java"
  find "$tmp/stub-classes" -name '*.class' ! -name View.class -delete
  local log
  if log=$(python3 tools/android/check_stubs.py "$tmp/stub-classes" build/apk-tools/framework-current.txt); then
    return 1
  fi
  grep -q "SYSTEM_UI_FLAG_FULLSCREEN = 8" <<<"$log"
}

check "apksigner verifies the APK scheme v2 signature" \
  sh -c "apksigner verify --verbose '$apk' | grep -qx 'Verified using v2 scheme (APK Signature Scheme v2): true'"
check "a changed byte breaks the signature" tampered_fails
check "package name and version" has_badging \
  "package: name='com.snackboard.game' versionCode='$(git rev-list --count HEAD 2>/dev/null || echo 1)' versionName='$(sed -nE 's/^project\(snackboard VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)' platformBuildVersionName='10.0.0' compileSdkVersion='29' compileSdkVersionCodename='10.0.0'"
check "minimum Android 7.0" has_badging "sdkVersion:'24'"
check "target Android 10" has_badging "targetSdkVersion:'29'"
check "launcher activity" has_badging "launchable-activity: name='com.snackboard.game.MainActivity'  label='' icon=''"
check "label" has_badging "application-label:'Snackboard'"
check "icon for the densest screens" has_badging "application-icon-640:'res/mipmap-xxxhdpi-v4/ic_launcher.png'"
check "network permission" has_badging "uses-permission: name='android.permission.INTERNET'"
check "portrait" has_badging "  uses-feature: name='android.hardware.screen.portrait'"
check "the page in the assets" has_entry "assets/site/index.html"
check "a file of a subfolder in the assets" has_entry "assets/site/data/level.bin"
check "a folder starting with an underscore" has_entry "assets/site/_app/chunk.js"
check "a hidden folder" has_entry "assets/site/.well-known/assetlinks.json"
check "the page's bytes unchanged" same_entry assets/site/index.html "$site/index.html"
check "binary data unchanged" same_entry assets/site/data/level.bin "$site/data/level.bin"
check "code present" has_entry "classes.dex"
check "the dex holds the game's classes and no framework stubs" only_game_classes
check "the activity extends the framework's Activity" extends_activity
check "entries aligned for mapping" zipalign -c -p 4 "$apk"
check "a missing web build is refused" missing_site_refused
check "a release key named by the environment signs it" release_key_signs
check "a stub that disagrees with the framework is caught" wrong_stub_caught

echo "apk test: $(stat -c %s "$apk") bytes"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
