// The library that holds the Qt tests' precompiled headers needs one source
// of its own; the headers are all it is for.
