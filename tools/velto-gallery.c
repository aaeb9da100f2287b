/* velto-gallery: renders the kit's contact sheets into a folder, each as a BMP
 * and a PNG file, and prints where it wrote them (tools/gallery/sheets.c has
 * what each sheet holds). `velto gallery` does the same.
 *
 *   velto-gallery [folder]      (default: gallery)
 */
#include "gallery/sheets.h"

int main(int argc, char **argv) {
    return gallery_write_sheets(argc > 1 ? argv[1] : "gallery", "velto-gallery");
}
