// The development server library (filled in by the devserver work).
