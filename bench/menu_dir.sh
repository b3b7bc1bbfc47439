# Sourced by the timing scripts here. make_menu_dir DIR fills DIR with a
# menu directory made from data/: the main menu with its path definition
# naming DIR, entry S running `true` (a command that prints nothing), and
# the templates, so that U makes and opens a sub-menu.
make_menu_dir() {
  local dir=$1 repo path_part
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cp "$repo"/data/QELMENU.SEL "$repo"/data/QELMENU.DAT "$repo"/data/QELMENU_.SEL "$repo"/data/QELMENU_.DAT "$dir"/
  path_part=$(printf '%s' "${dir#/}" | tr '/' '\\')
  PATH_DEFINITION="C:\\$path_part,$path_part" perl -0pi -e \
    's/\AQELMENU,C:\\,QEL\r\n/"QELMENU,$ENV{PATH_DEFINITION}\r\n"/e; s/\r\n<S>,sh,,\r\n/\r\n<S>,true,,\r\n/' \
    "$dir/QELMENU.SEL"
}
