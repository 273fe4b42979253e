# CPack reads this before it packs. It writes the archive in the locale of its environment.
set(ENV{LC_ALL} C.UTF-8)
