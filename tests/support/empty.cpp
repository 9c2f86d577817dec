// Keeps the support library non-empty before other helpers land.
