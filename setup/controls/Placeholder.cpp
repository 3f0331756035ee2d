// Placeholder until the control layer lands.
