# The environment of every Wine process that runs in the private Wine folder $dir of a build
# tree or of the main job; sourced by wine-env.sh and wine-run.sh.
export WINEPREFIX=$dir/prefix HOME=$dir/home WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
# The programs' users run a Russian Windows, and so does Wine here: code page 1251, the
# Cyrillic MS Sans Serif for the default character set, "Да" and "Нет" in message boxes.
# Wine takes its locale from the environment; the system locale must exist (scripts/deps.sh
# makes it), or Wine cannot name files in Cyrillic. BRISOMEL_WINE_LOCALE= keeps the caller's.
wine_locale=${BRISOMEL_WINE_LOCALE-ru_RU.UTF-8}
if [ -n "$wine_locale" ]; then export LC_ALL=$wine_locale; fi
