export interface McpConnection {
  id: string;
  name: string;
  organization_name: string;
  created_at: string;
  last_used_at: string;
  revoked_at: string;
  scope: string;
}

export interface McpActivity {
  id: string;
  client_name: string;
  tool: string;
  created_at: string;
}
