#pragma once
// The components that scene files name, registered under those names.

void RegisterGameComponents();
