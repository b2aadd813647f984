// Placeholder so a folder library exists before its first source file lands.
