"""Generator of the game's embedded pictures and sounds."""
