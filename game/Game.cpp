// The game library's anchor: the game's components register themselves from their own files.
namespace Carrom {
const char* GameName() { return "Carrom"; }
} // namespace Carrom
