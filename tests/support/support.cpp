// Anchor of the shared test-support library; the helpers live in their own files.
namespace testsupport {
int supportLibraryAnchor = 0;
}
