// The commands of velto. Each runs with its own arguments (argv[0] is the
// command's name), prints its help for -h or --help, and returns the exit code.
#pragma once

namespace cli {

int render_main(int argc, char **argv);   // render.cpp
int icon_main(int argc, char **argv);     // icon.cpp
int icons_main(int argc, char **argv);    // icon.cpp
int diff_main(int argc, char **argv);     // diff.cpp
int gallery_main(int argc, char **argv);  // gallery.cpp
int font_main(int argc, char **argv);     // font.cpp

}  // namespace cli
