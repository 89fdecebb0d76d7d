// Anchor of the game library; the modules live in their own files.
namespace gridmere {
int gameLibraryAnchor = 0;
}
