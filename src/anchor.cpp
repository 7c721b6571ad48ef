// placeholder so the game library has a source until the first subsystem lands
namespace harfriz { void GameLibraryAnchor() {} }
