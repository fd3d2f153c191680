import { defineConfig } from "vitest/config";

// Web edition end to end: the real service and headless Chromium, one file at a time
// because each file starts its own service and browser.
export default defineConfig({
  test: {
    environment: "node",
    include: ["e2e/**/*.e2e.ts"],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
