import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

// Asset names are "<chunk>-<8 character hash>.<ext>" under /assets/, so the desktop
// host's asset table and the entry document's references come from one build.
export default defineConfig({
  plugins: [react()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
    // Fonts stay files: inlined into the style sheet, every script subset's bytes would be
    // parsed and held with the sheet though a page's text needs one or two of them.
    assetsInlineLimit: (file) => (/\.(woff2?|ttf|otf)$/.test(file) ? false : undefined),
    rollupOptions: {
      output: {
        entryFileNames: "assets/[name]-[hash:8].js",
        chunkFileNames: "assets/[name]-[hash:8].js",
        assetFileNames: "assets/[name]-[hash:8][extname]",
        // Every screen uses the page heading; its own chunk keeps it out of the entry chunk
        // and out of whichever screen happens to be built first.
        manualChunks(id) {
          if (/[\\/]core[\\/]shell[\\/]PageHeading\.tsx$/.test(id)) return "PageHeading";
          return undefined;
        },
      },
    },
  },
  test: {
    environment: "jsdom",
    include: ["{app,core,sales,printing,records,reports,ai,settings}/**/*.test.{ts,tsx}"],
    setupFiles: ["./test/setup.ts"],
    restoreMocks: true,
    unstubEnvs: true,
    unstubGlobals: true,
  },
});
