// Placeholder source for libraries still being written.
