# The environment of every Wine process that runs in the private Wine folder $dir of a build
# tree or of the main job; sourced by wine-env.sh and wine-run.sh.
export WINEPREFIX=$dir/prefix HOME=$dir/home WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
# BRISOMEL_WINE_LOCALE=ru_RU.UTF-8 runs Wine as the programs' users run Windows: code page
# 1251, the Cyrillic MS Sans Serif for the default character set, "Да" and "Нет" in message
# boxes (the main job and the Wine tests do). Wine takes its locale from LC_ALL, and the system
# locale must exist (scripts/deps.sh makes it), or Wine cannot name files in Cyrillic. Without
# it Wine keeps the caller's locale.
if [ -n "${BRISOMEL_WINE_LOCALE:-}" ]; then export LC_ALL=$BRISOMEL_WINE_LOCALE; fi
