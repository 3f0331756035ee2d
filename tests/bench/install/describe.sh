# Sourced by the installation benchmarks: describe PAYLOAD FOLDER [uninstall] prints the package
# description of every file under PAYLOAD, installed into FOLDER, without background, licence,
# registry values or shortcuts. With "uninstall" it also writes the uninstall entry and
# Uninstall.ini (the payload then holds Uninstall.exe), and the uninstaller asks nothing.
describe() {
    local payload=$1 folder=$2 uninstall=no
    [ "${3:-}" = uninstall ] && uninstall=yes
    printf '[package]\nbanner = packsetup\nprogram_name = Bench\nprogram_group = Bench\n'
    printf 'install_folder = %s\n\n' "$folder"
    printf '[wizard]\ncaption = Bench\n\n[background]\nshow = no\n\n[licence]\npage = no\n\n'
    printf '[finish]\nrun = no\n\n'
    printf '[install]\nwrite_registry = no\ncreate_shortcuts = no\nwrite_uninstall = %s\n' "$uninstall"
    [ "$uninstall" = yes ] && printf '\n[uninstall]\nconfirm = no\nremove_folder = no\n'
    (cd "$payload" && find . -type f | sort) | while read -r f; do
        f=${f#./}
        printf '\n[file]\nname = %s\nsource = %s\nattributes = archive\n' "${f//\//\\}" "$f"
    done
}
