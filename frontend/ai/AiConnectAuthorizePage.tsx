export function AiConnectAuthorizePage() {
  return (
    <main className="flex h-full items-center justify-center p-6">
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </main>
  );
}
