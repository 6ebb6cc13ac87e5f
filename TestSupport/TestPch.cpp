// The translation unit that carries a test folder's precompiled header.
