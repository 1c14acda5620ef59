namespace zelkova {
} // namespace zelkova
