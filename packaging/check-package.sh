#!/usr/bin/env bash
# Builds the Debian package from a built tree and proves it on a fresh
# Debian 12: a minimal bookworm made with debootstrap (kept in the build
# tree, copied anew for every run), the package installed there with apt,
# the filter and the editor run, the package removed.
#   packaging/check-package.sh BUILD_DIR
# Needs root (debootstrap, chroot, a private mount of /proc) and Debian's
# package mirror; exits 77 (skipped) when not root.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
work=$build/package-test
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the package test needs root (debootstrap and chroot)"
  exit 77
fi
for tool in cpack debootstrap dpkg-shlibdeps desktop-file-validate appstreamcli unzip unshare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (./build.sh installs it)"; exit 1; }
done

step() { printf '== %s (%ss)\n' "$1" "$SECONDS"; }
fail() { echo "FAIL: $*"; exit 1; }

step "cpack -G DEB"
rm -rf "$work/deb" "$work/root"
mkdir -p "$work/deb"
(cd "$work/deb" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >cpack.log) ||
  { cat "$work/deb/cpack.log"; fail "cpack"; }
debs=("$work"/deb/quillsweep_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single quillsweep_*.deb in $work/deb"
deb=${debs[0]}
dpkg-deb --field "$deb" Package Version Installed-Size Depends

step "package contents"
tree=$work/deb/tree
dpkg-deb -x "$deb" "$tree"
for path in usr/bin/Quillsweep.exe usr/bin/quillsweep usr/share/man/man1/quillsweep.1.gz \
            usr/share/man/man1/quillsweep-editor.1.gz usr/share/man/man1/Quillsweep.exe.1.gz \
            usr/share/applications/quillsweep.desktop usr/share/metainfo/org.example.quillsweep.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/quillsweep.png usr/share/icons/hicolor/scalable/apps/quillsweep.svg; do
  [ -s "$tree/$path" ] || fail "$path is missing from the package"
done
[ "$(readlink "$tree/usr/bin/quillsweep-editor")" = Quillsweep.exe ] || fail "quillsweep-editor is not a link to Quillsweep.exe"
desktop-file-validate "$tree/usr/share/applications/quillsweep.desktop" || fail "desktop entry"
# The metainfo as software centres read it, and beside the desktop entry it
# names (validate-tree looks that up too).
appstreamcli validate --no-net "$tree/usr/share/metainfo/org.example.quillsweep.metainfo.xml" || fail "metainfo"
appstreamcli validate-tree --no-net "$tree" || fail "metainfo and desktop entry"
# The editor must still carry its help pages and the installer stub.
listing=$(unzip -l "$tree/usr/bin/Quillsweep.exe") || fail "the installed editor lost its archive"
grep -q ' Help.htm$' <<<"$listing" || fail "the installed editor lost its help pages"
grep -q ' Kettlewain.exe$' <<<"$listing" || fail "the installed editor lost its installer stub"

if [ ! -d "$work/minbase" ]; then
  step "debootstrap --variant=minbase bookworm"
  rm -rf "$work/minbase.part"
  debootstrap --variant=minbase bookworm "$work/minbase.part" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log"; fail "debootstrap"; }
  mv "$work/minbase.part" "$work/minbase"
fi
step "a fresh copy of the minimal system"
cp -a "$work/minbase" "$work/root"
cp "$deb" "$work/root/tmp/"

step "install, run and remove in the chroot"
# A private mount namespace: /proc goes away with the chroot, whatever happens.
unshare --mount --fork /bin/sh -ec '
  mount -t proc proc "$1/proc"
  exec chroot "$1" /bin/sh -s "$2"
' sh "$work/root" "$(basename "$deb")" <<'IN_CHROOT'
set -eu
fail() { echo "FAIL: $*"; exit 1; }
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt-get -q update >/tmp/apt.log 2>&1 || { tail /tmp/apt.log; fail "apt-get update"; }
apt-get -q install -y "/tmp/$1" >>/tmp/apt.log 2>&1 || { tail -30 /tmp/apt.log; fail "apt-get install ./$1"; }
grep 'newly installed' /tmp/apt.log

quillsweep --version
# The re-flow keeps the space after a line's last word.
printf '> > one\n> > two\n' | quillsweep --strip=gt --wrap=65 | grep -qx 'one two ' || fail "the filter"

# The editor as a user, and as root: it must start, keep running, extract
# its help pages into the user's data folder and leave /usr alone.
before=$(ls -A /usr/bin | wc -l)
mkdir -p /tmp/user && chown 65534:65534 /tmp/user && chmod 700 /tmp/user
for who in user root; do
  if [ $who = user ]; then
    home=/tmp/user; run="setpriv --reuid=65534 --regid=65534 --clear-groups"
  else
    home=/root; run=""
  fi
  rc=0
  env HOME=$home XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=offscreen timeout 10 $run quillsweep-editor \
    >/tmp/editor.log 2>&1 || rc=$?
  [ ! -s /tmp/editor.log ] || { cat /tmp/editor.log; fail "the editor as $who wrote to its standard error"; }
  [ $rc -eq 124 ] || fail "the editor as $who ended with $rc before it was stopped"
  data=$home/.local/share/Quillsweep
  [ -s $data/Help.htm ] && [ -s $data/Kettlewain.exe ] || fail "the editor as $who did not extract its help into $data"
  [ ! -e $data/Errors.txt ] || { cat $data/Errors.txt; fail "the editor as $who logged errors"; }
  [ -s $home/.config/Quillsweep/LastRunDir ] || fail "the editor as $who did not finish starting"
  echo "editor as $who: running after 10 s, $(ls $data | wc -l) files in $data"
done
[ "$(ls -A /usr/bin | wc -l)" -eq "$before" ] || fail "the editor wrote into /usr/bin"

apt-get -q remove -y quillsweep >>/tmp/apt.log 2>&1 || fail "apt-get remove"
for f in /usr/bin/Quillsweep.exe /usr/bin/quillsweep /usr/bin/quillsweep-editor /usr/share/applications/quillsweep.desktop \
         /usr/share/metainfo/org.example.quillsweep.metainfo.xml; do
  [ ! -e $f ] || fail "$f is left after removal"
done
echo "removed"
IN_CHROOT
rm -rf "$work/root"
step "package test passed"
